/*
 * Builds a typeface from the embedded font bytes, then derives a font with the requested height
 * and spacing.
 */
#include "editor/EmbeddedFont.h"

#include "editor/EmbeddedAssets.h"

juce::Font createEmbeddedFont (float height, float kerningFactor)
{
    const auto& fontData = EmbeddedAssets::infoFontData;
    auto typeface = juce::Typeface::createSystemTypefaceFor (fontData.data, static_cast<size_t> (fontData.size));

    return juce::Font (typeface).withHeight (height).withExtraKerningFactor (kerningFactor);
}
