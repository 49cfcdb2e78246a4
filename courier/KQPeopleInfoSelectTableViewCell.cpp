/*
 * Hides the arrow after the base layout and runs the address to 15 points before the row's edge;
 * height adds 45.
 */
#include "courier/KQPeopleInfoSelectTableViewCell.h"

double KQPeopleInfoSelectTableViewCell::heightForUser(const ns::Ref<KQUser>& user) {
    return addressHeight(user, listRowAddressWidth()) + 45;
}

void KQPeopleInfoSelectTableViewCell::layoutSubviews() {
    KQPeopleInfoTableViewCell::layoutSubviews();
    arrowImageView()->setHidden(true);
    layoutAsListRow(bounds().size.width - 15);
}
