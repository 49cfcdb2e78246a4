#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tools/sample_service/ExamCatalog.h"
#include "tools/sample_service/Fixtures.h"
#include "tools/sample_service/Router.h"
#include "tools/sample_service/Store.h"

namespace sampleservice {

// What a registration and a password reset both send: the number, the code sent to it and a
// password.
struct CodedPassword {
    std::string phone;
    std::string code;
    std::string password;
};

// The exam service under "/api/": accounts, exercises, practice sets, lists, favourites,
// guidance and feedback.
class ExamService {
public:
    ExamService(Store& store, const Fixtures& fixtures, const ExamCatalog& catalog);

    void addRoutes(Router& router);

private:
    using AccountHandler = std::function<Reply(const Call&, const Store::Account&)>;
    // Runs the handler for the account of the call's token; an "error" without one.
    Reply signedIn(const Call& call, const AccountHandler& handler);

    Reply siteDefault(const Call& call);
    Reply login(const Call& call);
    Reply trial(const Call& call);
    Reply messagingAppLogin(const Call& call);
    Reply verifyCode(const Call& call);
    Reply registration(const Call& call);
    Reply forgetPassword(const Call& call);
    // Why a registration or a reset is refused on its code or password; nothing when both are right.
    std::optional<std::string> refusalOfCodedPassword(const CodedPassword& form);
    Reply feedback(const Call& call, const Store::Account& account);
    Reply status(const Call& call, const Store::Account& account);
    Reply exercise(const Call& call, const Store::Account& account);
    Reply submitExercise(const Call& call, const Store::Account& account, const std::string& route);
    Reply list(const Call& call, const Store::Account& account);
    Reply submitList(const Call& call, const Store::Account& account, const std::string& route);
    Reply practiceSet(const Call& call, const Store::Account& account);
    Reply submitPracticeSet(const Call& call, const Store::Account& account, const std::string& route);
    Reply addFavourite(const Call& call, const Store::Account& account);
    Reply removeFavourite(const Call& call, const Store::Account& account);
    Reply guidance(const Call& call, const Store::Account& account);

    // Records the results of a per-type submission whose questions belong to `code`.
    Reply recordAnswers(const Call& call, const Store::Account& account, const std::string& route,
                        const std::string& code);
    Json accountReply(const Store::Account& account, const std::string& token) const;

    Store& store_;
    const Fixtures& fixtures_;
    const ExamCatalog& catalog_;
};

}  // namespace sampleservice
