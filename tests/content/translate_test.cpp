/*
 * Translate returns text unchanged until SetTranslator installs a function, and an empty function
 * restores that.
 */
#include "content/translate.h"

#include <gtest/gtest.h>

TEST(Translate, IsIdentityUntilATranslatorIsInstalled) {
    EXPECT_EQ(content::Translate("打开"), "打开");
    content::SetTranslator([](std::string_view text) { return "[" + std::string(text) + "]"; });
    EXPECT_EQ(content::Translate("打开"), "[打开]");
    content::SetTranslator({});
    EXPECT_EQ(content::Translate("打开"), "打开");
}
