#pragma once

// The signed-in account: what the login and registration replies say about the user, and the
// token the services take. Its phone number is the account id that names the account's database
// file and every per-account user-defaults key.

#include <optional>
#include <string>

#include "foundation/LZDatabaseModel.h"
#include "foundation/LZModelObject.h"

class KQAccount : public LZModelObject, public LZDatabaseModel {
    NS_OBJECT(KQAccount, LZModelObject)
public:
    static void declareProperties(ns::Properties<KQAccount>& properties);

    // "name", "head_img_url", "phone" and "access_token", each read as text.
    bool updateWithDictionary(const ns::Id& dictionary) override;

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& headUrl() const { return headUrl_; }
    void setHeadUrl(std::optional<std::string> headUrl) { headUrl_ = std::move(headUrl); }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(std::optional<std::string> phoneNumber) { phoneNumber_ = std::move(phoneNumber); }
    const std::optional<std::string>& token() const { return token_; }
    void setToken(std::optional<std::string> token) { token_ = std::move(token); }
    // YES for the account of a guest login; never read from a dictionary.
    bool isGuide() const { return isGuide_; }
    void setIsGuide(bool isGuide) { isGuide_ = isGuide; }

private:
    std::optional<std::string> name_;
    std::optional<std::string> headUrl_;
    std::optional<std::string> phoneNumber_;
    std::optional<std::string> token_;
    bool isGuide_ = false;
};
