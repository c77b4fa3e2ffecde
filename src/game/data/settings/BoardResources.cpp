/*
 * Chooses between variants of the capture effects and hint arrows by the player's A/B test group.
 * Each public method hands its candidate members to a helper, which looks up the group and returns
 * a reference to one of them, so no name is copied.
 */
#include "game/data/settings/BoardResources.h"

#include <array>

#include "game/data/containers/ABTestData.h"

namespace Torvane::Data {

namespace {

using Variants = std::array<const std::string*, 5>;

// A static string, so that callers can safely hold the reference after the call.
const std::string& None() {
    static const std::string none;
    return none;
}

// Null test data counts as group NONE, which leads to no capture effect and the normal arrow.
ABGroup GroupOf(const ABTestData* abTests, ABTestId id) {
    return abTests ? abTests->GetABTest(id).Group : ABGroup::NONE;
}

// Groups B to F pick the variants in order.
const std::string& CaptureVariant(const ABTestData* abTests, const Variants& variants) {
    const int group = static_cast<int>(GroupOf(abTests, ABTestId::EXPLODING_PIECES));
    // Relies on B to F being consecutive: B gives index 0 and F index 4. An index outside the
    // array yields the empty name.
    const int index = group - static_cast<int>(ABGroup::B);
    return index >= 0 && index < static_cast<int>(variants.size())
               ? *variants[static_cast<std::size_t>(index)]
               : None();
}

const std::string& ArrowVariant(const ABTestData* abTests, const std::string& normal, const std::string& b,
                                const std::string& c) {
    switch (GroupOf(abTests, ABTestId::UPDATE_HINT_ARROW)) {
    case ABGroup::B: return b;
    case ABGroup::C: return c;
    default: return normal;
    }
}

} // namespace

const std::string& BoardResources::VFXCaptureTemplate_White(const ABTestData* abTests) const {
    // The array is temporary, but it holds pointers to members, so the returned reference outlives
    // it.
    return CaptureVariant(abTests, {&m_vfx_capture_b_White, &m_vfx_capture_c_White, &m_vfx_capture_d_White,
                                    &m_vfx_capture_e_White, &m_vfx_capture_f_White});
}

const std::string& BoardResources::VFXCaptureTemplate_Black(const ABTestData* abTests) const {
    return CaptureVariant(abTests, {&m_vfx_capture_b_Black, &m_vfx_capture_c_Black, &m_vfx_capture_d_Black,
                                    &m_vfx_capture_e_Black, &m_vfx_capture_f_Black});
}

const std::string& BoardResources::hintNormalTemplate(const ABTestData* abTests) const {
    return ArrowVariant(abTests, m_hint_normal_template, m_hint_normal_template_b, m_hint_normal_template_c);
}

const std::string& BoardResources::hintKnightTemplate(const ABTestData* abTests) const {
    return ArrowVariant(abTests, m_hint_knight_template, m_hint_knight_template_b, m_hint_knight_template_c);
}

} // namespace Torvane::Data
