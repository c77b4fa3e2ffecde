/*
 * Checks that country codes keep fixed numbers and that a lookup for a code without a usable entry
 * answers with the unknown country.
 */
#include "game/globalization/CountrySettings.h"

#include "platform/render/Texture.h"

#include <gtest/gtest.h>

using namespace Torvane::Globalization;

namespace {

// The width serves as the flag's label: the tests read it back to tell which sprite a lookup
// returned.
Torvane::Platform::Sprite Flag(int width) {
    return Torvane::Platform::Sprite::FromTexture(Torvane::Platform::Texture::Solid(width, 10, 0xff0000ffU));
}

} // namespace

TEST(CountrySettings, CodesKeepTheirNumbersAndLookUpsFallBackToUnknown) {
    EXPECT_EQ(static_cast<int>(CountryCode::AF), 1);
    EXPECT_EQ(static_cast<int>(CountryCode::ZW), COUNTRY_CODE_COUNT);
    EXPECT_EQ(static_cast<int>(CountryCode::DE), 83);

    CountrySettings settings;
    settings.UnknownFlag = Flag(1);
    settings.countrySettings = {
        {CountryCode::FR, {}}, {CountryCode::DE, Flag(2)}, {CountryCode::DE, Flag(3)}};
    // Lookups are made after OnEnable, with the list already filled. Of the two DE entries the
    // first wins, giving width 2.
    settings.OnEnable();
    EXPECT_FLOAT_EQ(settings.GetCountryData(CountryCode::DE).Flag.region.width, 2.0f);
    EXPECT_EQ(settings.GetCountryData(CountryCode::FR).Code, CountryCode::UNKNOWN); // no image: not valid
    EXPECT_EQ(settings.GetCountryData(CountryCode::US).Code, CountryCode::UNKNOWN);
    EXPECT_FLOAT_EQ(settings.GetCountryData(CountryCode::UNKNOWN).Flag.region.width, 1.0f);
}
