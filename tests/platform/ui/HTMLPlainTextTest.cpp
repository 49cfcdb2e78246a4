#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/HTMLTitle.h"

namespace {

TEST(HTMLPlainText, KeepsTheTextAReaderSees) {
    struct Case {
        std::string html;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"快件已到达上海徐汇营业点", "快件已到达上海徐汇营业点"},
        // A link's text stays, its address goes.
        {"已签收。<a href=\"http://127.0.0.1/static/a.html\">评价本次服务</a>", "已签收。评价本次服务"},
        {"快递员张建国(<a href=\"tel:13912345678\">13912345678</a>)正在为您派件",
         "快递员张建国(13912345678)正在为您派件"},
        // References are decoded in the text only: an escaped tag is text.
        {"&lt;b&gt; &amp; caf&eacute; &#26597;&#x8be2;", "<b> & café 查询"},
        {"<a title=\"&lt;\">x</a>", "x"},
        // A ">" inside a quoted value does not end the tag.
        {"<a href=\"x>y\" title='a>b'>link</a> after", "link after"},
        // White space collapses; line breaks and block edges start lines; empty lines go.
        {"  a \n\t b  ", "a b"},
        {"one<br>two<br/><br />three", "one\ntwo\nthree"},
        {"<p>first</p><p> second </p><div>third</div>", "first\nsecond\nthird"},
        {"<ul><li>a</li><li>b</li></ul>", "a\nb"},
        // Scripts, styles and comments are dropped whole; nothing of them runs or shows.
        {"a<script>alert('<b>')</script>b<style>p{color:red}</style>c<!-- <p>hidden</p> -->d", "abcd"},
        {"<SCRIPT type=text/javascript>x()</SCRIPT>shown", "shown"},
        {"<!DOCTYPE html><?xml version=\"1.0\"?>text", "text"},
        // A "<" that opens no tag is text; an unclosed tag, comment or script ends the text.
        {"1 < 2 <3", "1 < 2 <3"},
        {"kept<a href=\"unclosed", "kept"},
        {"kept<!-- open", "kept"},
        {"kept<script>never closed", "kept"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::htmlPlainText(c.html), c.text) << c.html;
}

}  // namespace
