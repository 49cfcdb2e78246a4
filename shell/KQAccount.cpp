/*
 * Lists the account's members for the model frame's property list and fills them from a server
 * dictionary.
 */
#include "shell/KQAccount.h"

#include "foundation/DictionaryTypeCast.h"

void KQAccount::declareProperties(ns::Properties<KQAccount>& properties) {
    // isGuide is listed with the others even though updateWithDictionary never sets it.
    properties.add("name", &KQAccount::name, &KQAccount::setName)
        .add("headUrl", &KQAccount::headUrl, &KQAccount::setHeadUrl)
        .add("phoneNumber", &KQAccount::phoneNumber, &KQAccount::setPhoneNumber)
        .add("token", &KQAccount::token, &KQAccount::setToken)
        .add("isGuide", &KQAccount::isGuide, &KQAccount::setIsGuide);
}

bool KQAccount::updateWithDictionary(const ns::Id& dictionary) {
    // A refusal by the base class leaves every member as it was.
    if (!LZModelObject::updateWithDictionary(dictionary)) return false;
    auto values = ns::cast<ns::Dictionary>(dictionary);
    // The server keys differ from the property names: head_img_url, phone and access_token fill
    // headUrl, phoneNumber and token.
    name_ = lz_stringForKey(values, "name");
    headUrl_ = lz_stringForKey(values, "head_img_url");
    phoneNumber_ = lz_stringForKey(values, "phone");
    token_ = lz_stringForKey(values, "access_token");
    return true;
}
