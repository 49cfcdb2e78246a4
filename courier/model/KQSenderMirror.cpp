/*
 * Builds sender addresses from the service's list, then replaces the stored senders with them in
 * one transaction, and returns the built senders whatever the write's outcome.
 */
#include "courier/model/KQSenderMirror.h"

#include "courier/model/KQReplyList.h"
#include "courier/model/KQUser.h"
#include "platform/ns/Log.h"
#include "shell/KQAccountManager.h"

ns::Ref<ns::MutableArray> mirrorServiceSenders(const ns::Ref<ns::Array>& list) {
    auto senders = LZModelObject::objectsWithArray<KQUser>(boundedReplyList(list, KQAddressListLimit),
                                                           [](KQUser& user) { user.setIsSender(true); });
    auto queue = KQAccountManager::sharedManager()->currentDatabaseQueue();
    // Without a database queue for the account, nothing is stored and the senders are returned as
    // built.
    if (!queue) return senders;
    const bool stored = queue->inTransaction([&](const ns::Ref<db::Database>& db, bool& rollback) {
        rollback = !KQUser::deleteAllSendersFromDB(db);
        for (const auto& sender : *senders) {
            // Once the delete or a save fails, the remaining senders are skipped and rollback
            // stays set, so the earlier delete is undone too.
            if (rollback) return;
            rollback = !ns::cast<KQUser>(sender)->saveToDB(db);
        }
    });
    if (!stored) ns::log::warn("courier senders: the service's list was not stored; the stored senders stay");
    return senders;
}
