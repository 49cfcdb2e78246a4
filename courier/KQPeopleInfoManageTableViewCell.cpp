/*
 * Shows the arrow over the base row's layout and stops the address 10 points short of it; height
 * is the address plus 50.
 */
#include "courier/KQPeopleInfoManageTableViewCell.h"

#include "ui/ViewSizes.h"

double KQPeopleInfoManageTableViewCell::heightForUser(const ns::Ref<KQUser>& user) {
    return addressHeight(user, listRowAddressWidth()) + 50;
}

void KQPeopleInfoManageTableViewCell::layoutSubviews() {
    KQPeopleInfoTableViewCell::layoutSubviews();
    arrowImageView()->setHidden(false);
    layoutAsListRow(left(*arrowImageView()) - 10);
}
