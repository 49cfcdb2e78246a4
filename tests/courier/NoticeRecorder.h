/*
 * Collects the notices posted to the default notification center under the names given at
 * construction. Each notice's name and user info is stored in the public notices vector in posting
 * order. Observation runs from construction until the destructor removes the recorder, so a
 * recorder must be alive while the notices it should see are posted.
 */
#pragma once

// Records the notices of the given names in the order they are posted.

#include <string>
#include <vector>

#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Object.h"

class NoticeRecorder final : public ns::Object {
public:
    struct Notice {
        std::string name;
        ns::Ref<ns::Dictionary> userInfo;
    };

    explicit NoticeRecorder(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            ns::NotificationCenter::defaultCenter()->addObserver(
                this, name, nullptr, [this](const ns::Ref<ns::Notification>& notification) {
                    notices.push_back({notification->name(), notification->userInfo()});
                });
        }
    }
    ~NoticeRecorder() override { ns::NotificationCenter::defaultCenter()->removeObserver(this); }

    // Gives only the recorded names, in the same order, for comparing with an expected sequence.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& notice : notices) found.push_back(notice.name);
        return found;
    }

    std::vector<Notice> notices;
};
