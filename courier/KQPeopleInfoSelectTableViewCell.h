#pragma once

// A row of the sender and receiver choice lists: an address row with the address icon in front
// of the name and no arrow; the address runs to 15 points before the row's right edge.

#include "courier/KQPeopleInfoTableViewCell.h"

class KQPeopleInfoSelectTableViewCell final : public KQPeopleInfoTableViewCell {
    NS_OBJECT(KQPeopleInfoSelectTableViewCell, KQPeopleInfoTableViewCell)
public:
    using KQPeopleInfoTableViewCell::KQPeopleInfoTableViewCell;

    // The address's height (within the screen width less 80) plus 45.
    static double heightForUser(const ns::Ref<KQUser>& user);

    void layoutSubviews() override;
};
