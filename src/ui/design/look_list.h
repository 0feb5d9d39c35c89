#pragma once

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The theme- and language-dependent parts of content that a widget builds anew whenever its data changes (rows of
// a list, the parts of a card): each part's look (a tint, a style sheet with a colour, a catalogue text) is added
// while the content is built and made at once, and all of them are made again after every theme or language
// switch (ZLook), so that a switch never builds the content anew. clear() comes first when the content is built
// again from new data, before its old widgets go.
class ZLookList {
public:
    explicit ZLookList(QWidget *owner);

    void add(std::function<void()> apply);
    void clear();

private:
    std::shared_ptr<std::vector<std::function<void()>>> _applies;
};
