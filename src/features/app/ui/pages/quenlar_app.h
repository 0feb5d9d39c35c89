#pragma once

#include <QWidget>

#include <memory>

class QVBoxLayout;
class ZDesign;
class ZProviderContainer;

// The application's root window. It applies the design system to the whole application and hosts the page
// content. The container is not owned; it outlives the window.
class QuenlarApp : public QWidget {
    Q_OBJECT

public:
    explicit QuenlarApp(ZProviderContainer &container, QWidget *parent = nullptr);

    ZProviderContainer &container() const { return _container; }

private:
    ZProviderContainer &_container;
    std::shared_ptr<ZDesign> _design; // kept: the theme controller paints with it
    QVBoxLayout *_layout = nullptr;
};
