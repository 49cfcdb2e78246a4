/*
 * Holds the fixed table of express companies and turns it into the list's sections of name and
 * code dictionaries.
 */
#include "shell/KQExpressCompany.h"

#include <iterator>
#include <vector>

#include "platform/ns/Dictionary.h"
#include "platform/ns/String.h"

namespace {

// group ties neighbouring rows into one section. Rows with the same number must be adjacent,
// because grouping compares each row only with the next one.
struct Company {
    int group;
    const char* name;
    const char* code;
};

// In the order the company list shows them; the group number starts at 1 and only grows.
constexpr Company kCompanies[] = {
    {1, "安能物流", "ANE56"},    {2, "北京城市100", "BJCS"},   {2, "百世汇通", "HTKY"},   {2, "贝海国际速递", "XLOBO"},
    {3, "成都东骏快捷", "SCKJ"}, {4, "德邦快递", "DBKD"},      {5, "EMS", "EMS"},         {6, "飞远配送", "GZLT"},
    {7, "国通快递", "GTO"},      {8, "黑猫宅急便", "YCT"},     {9, "快捷快递", "FAST"},   {10, "联昊通", "LTS"},
    {10, "联邦快递", "FEDEX"},   {10, "龙邦速递", "LB"},       {11, "全一快递", "UAPEX"}, {11, "全峰快递", "QFKD"},
    {12, "申通快递", "STO"},     {12, "盛辉物流", "SHENGHUI"}, {12, "顺丰速运", "SF"},    {13, "天地华宇", "HOAU"},
    {13, "天天快递", "TTKDEX"},  {14, "信丰物流", "XFWL"},     {15, "优速快递", "UC"},    {15, "圆通速递", "YTO"},
    {15, "韵达快递", "YUNDA"},   {16, "中国邮政", "POST"},     {16, "中通快递", "ZTO"},   {16, "增益速递", "QRT"},
    {16, "宅急送", "ZJS"},
};

}  // namespace

ns::Ref<ns::MutableArray> KQExpressCompanyGroups() {
    auto groups = ns::make<ns::MutableArray>();
    std::vector<ns::Id> group;
    for (std::size_t i = 0; i < std::size(kCompanies); ++i) {
        const Company& company = kCompanies[i];
        group.push_back(ns::Dictionary::of(
            {{KQExpressCompanyNameKey, ns::str(company.name)}, {KQExpressCompanyCodeKey, ns::str(company.code)}}));
        // A group closes at the last row or where the next row's number differs. The first four
        // rows give [ANE56], then [BJCS, HTKY, XLOBO].
        if (i + 1 == std::size(kCompanies) || kCompanies[i + 1].group != company.group) {
            groups->addObject(ns::make<ns::Array>(std::move(group)));
            // The moved-from vector is cleared so it can be reused for the next group.
            group.clear();
        }
    }
    return groups;
}
