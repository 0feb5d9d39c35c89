/*
 * Moves one text line of a card between its JSON form and its fields, and brings the fields into
 * range. fromJson and normalized pass the id, the text and the size through the same helpers with
 * the same limits, so a limit changed in one must be changed in the other too. toJson writes the
 * fields as they stand.
 */
#include "features/qr_codes/domain/qr_text_block.h"

#include "features/qr_codes/domain/qr_design_json.h"

#include <QHashFunctions>

ZQrTextBlock::ZQrTextBlock(QString id, QString text, ZQrTextPosition position, bool visible, double fontSizePt,
                           int fontWeight, QRgb color)
    : _id(std::move(id)), _text(std::move(text)), _position(position), _visible(visible), _fontSizePt(fontSizePt),
      _fontWeight(fontWeight), _color(color)
{}

ZQrTextBlock ZQrTextBlock::fromJson(const nlohmann::json &json)
{
    using namespace qr_design_json;
    // A size of 40 comes in as 28 and one of 3 as 8.
    return ZQrTextBlock(boundedString(member(json, "id"), QStringLiteral("text"), 64),
                        boundedString(member(json, "text"), QString(), 500, false),
                        enumByName(zQrTextPositionNames, member(json, "position"), ZQrTextPosition::bottom),
                        boolFrom(member(json, "visible")), finiteClamped(member(json, "fontSizePt"), 16, 8, 28),
                        fontWeightFrom(member(json, "fontWeight")), colorFrom(member(json, "color"), 0xFF000000));
}

nlohmann::ordered_json ZQrTextBlock::toJson() const
{
    nlohmann::ordered_json json;
    json["id"] = _id.toStdString();
    json["text"] = _text.toStdString();
    // The enum value is the index: right is 3 and gives "right", so names and enumerators must
    // keep one order.
    json["position"] = zQrTextPositionNames[std::size_t(_position)];
    json["visible"] = _visible;
    json["fontSizePt"] = _fontSizePt;
    json["fontWeight"] = _fontWeight;
    json["color"] = quint32(_color);
    return json;
}

ZQrTextBlock ZQrTextBlock::normalized() const
{
    using namespace qr_design_json;
    return ZQrTextBlock(boundedString(_id, QStringLiteral("text"), 64), boundedString(_text, QString(), 500, false),
                        _position, _visible, finiteClamped(_fontSizePt, 16, 8, 28), _fontWeight, _color);
}

size_t qHash(const ZQrTextBlock &block, size_t seed)
{
    // Takes in the seven fields that == compares, so equal blocks hash alike.
    return qHashMulti(seed, block.id(), block.text(), int(block.position()), block.visible(), block.fontSizePt(),
                      block.fontWeight(), block.color());
}
