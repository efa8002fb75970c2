/*
 * Pairs each embedded document's bytes with their length and turns the drawable ones into JUCE
 * drawings on request. The entries only point at the compiled-in data, so nothing is copied or
 * freed here.
 */
#include "editor/EmbeddedAssets.h"

#include "VerlanoBinaryData.h"

std::unique_ptr<juce::Drawable> EmbeddedAsset::createDrawable() const
{
    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}

namespace EmbeddedAssets
{
// The extern declarations in the header give these const objects external linkage; without them
// they would be local to this source file and other files could not link to them.
const EmbeddedAsset mainPanelSvg { VerlanoBinaryData::mainpanel_svg, VerlanoBinaryData::mainpanel_svgSize };
const EmbeddedAsset hiddenPanelSvg { VerlanoBinaryData::hiddenpanel_svg, VerlanoBinaryData::hiddenpanel_svgSize };
const EmbeddedAsset infoPanelSvg { VerlanoBinaryData::infopanel_svg, VerlanoBinaryData::infopanel_svgSize };
const EmbeddedAsset largeKnobSvg { VerlanoBinaryData::knoblarge_svg, VerlanoBinaryData::knoblarge_svgSize };
const EmbeddedAsset knobSvg { VerlanoBinaryData::knob_svg, VerlanoBinaryData::knob_svgSize };
const EmbeddedAsset smallKnobSvg { VerlanoBinaryData::knobsmall_svg, VerlanoBinaryData::knobsmall_svgSize };
const EmbeddedAsset logoSvg { VerlanoBinaryData::logo_svg, VerlanoBinaryData::logo_svgSize };
const EmbeddedAsset logoHoverSvg { VerlanoBinaryData::logohover_svg, VerlanoBinaryData::logohover_svgSize };
const EmbeddedAsset infoFontData { VerlanoBinaryData::Nunito_700Bold_ttf, VerlanoBinaryData::Nunito_700Bold_ttfSize };
} // namespace EmbeddedAssets
