/*
 * Checks what the exception types carry and which base types catch them. Values are stored as
 * text, so numbers and strings can be read back the same way.
 */
#include <gtest/gtest.h>

#include "Core/Exceptions.h"

using namespace Core;

TEST(Exceptions, OutOfRangeCarriesParameterAndValue) {
    // The number 13 is kept as "13", and the message contains both it and the quoted parameter
    // name.
    ArgumentOutOfRangeException e("catType", 13);
    EXPECT_EQ(e.ParamName(), "catType");
    EXPECT_EQ(e.ActualValue(), "13");
    EXPECT_NE(std::string(e.what()).find("'catType'"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("13"), std::string::npos);

    ArgumentOutOfRangeException token("token", "Klingon");
    EXPECT_EQ(token.ActualValue(), "Klingon");

    // With no value given, ActualValue is empty text.
    ArgumentOutOfRangeException bare("length");
    EXPECT_EQ(bare.ParamName(), "length");
    EXPECT_EQ(bare.ActualValue(), "");
}

TEST(Exceptions, FamilyIsCaughtThroughItsBases) {
    // Callers may catch by a broader type, so changing a base class would break these handlers.
    EXPECT_THROW(throw ArgumentOutOfRangeException("x", 1), ArgumentException);
    EXPECT_THROW(throw KeyNotFoundException("k"), Core::Exception);
    EXPECT_THROW(throw InvalidOperationException("state"), std::runtime_error);
    EXPECT_THROW(throw NotSupportedException(), Core::Exception);
    EXPECT_THROW(throw UnmatchedValueException(17), Core::Exception);

    // Without a parameter name, the message is passed through unchanged.
    ArgumentException plain("bad text");
    EXPECT_STREQ(plain.what(), "bad text");
    EXPECT_EQ(plain.ParamName(), "");
    ArgumentException named("bad text", "key");
    EXPECT_EQ(named.ParamName(), "key");
    EXPECT_STREQ(UnmatchedValueException(17).what(), "Unmatched value: 17");
}
