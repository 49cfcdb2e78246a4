// The courier forms: the contact button, the remark and address clear button, and the count's
// minus and plus.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// A head and shoulders with a small plus at the bottom right: take a person from the contacts.
void addContact(cg::Context& context, const cg::Size&) {
    strokeCircle(context, {10, 7.5}, 4, 1.6, kOrange);
    strokePolyline(context, {{2.5, 19}, {3.5, 15}, {6.5, 12.8}, {13.5, 12.8}, {16.5, 15}, {17.5, 19}}, 1.6, kOrange);
    fillCircle(context, {18, 18}, 5, kOrange);
    strokePolyline(context, {{18, 15.2}, {18, 20.8}}, 1.6, kWhite);
    strokePolyline(context, {{15.2, 18}, {20.8, 18}}, 1.6, kWhite);
}

void countButton(cg::Context& context, const cg::Size& size, bool plus) {
    const double middle = size.width / 2;
    strokeCircle(context, {middle, middle}, middle - 1, 1.5, kOrange);
    strokePolyline(context, {{middle - 6, middle}, {middle + 6, middle}}, 2, kOrange);
    if (plus) strokePolyline(context, {{middle, middle - 6}, {middle, middle + 6}}, 2, kOrange);
}

const bool registeredCourier = addImages({
    {"add_contact.png", {24, 24}, addContact},
    {"decrease.png", {28, 28}, [](cg::Context& context, const cg::Size& size) { countButton(context, size, false); }},
    {"add.png", {28, 28}, [](cg::Context& context, const cg::Size& size) { countButton(context, size, true); }},
});

}  // namespace

}  // namespace imagegen
