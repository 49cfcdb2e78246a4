#pragma once

// A row of the manage list and the address book: an address row with the address icon in front
// of the name and the arrow at the right, which the address stops 10 points short of.

#include "courier/KQPeopleInfoTableViewCell.h"

class KQPeopleInfoManageTableViewCell final : public KQPeopleInfoTableViewCell {
    NS_OBJECT(KQPeopleInfoManageTableViewCell, KQPeopleInfoTableViewCell)
public:
    using KQPeopleInfoTableViewCell::KQPeopleInfoTableViewCell;

    // The address's height (within the screen width less 80) plus 50.
    static double heightForUser(const ns::Ref<KQUser>& user);

    void layoutSubviews() override;
};
