#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One of the read-only documents compiled into the plug-in module: SVG text or font data.
struct EmbeddedAsset
{
    const char* data;
    int size;

    // Parses the document afresh on every call; null when it yields no drawing.
    std::unique_ptr<juce::Drawable> createDrawable() const;
};

// The editor's artwork and font.
namespace EmbeddedAssets
{
extern const EmbeddedAsset mainPanelSvg;   // view box 1024 x 437
extern const EmbeddedAsset hiddenPanelSvg; // 392 x 206
extern const EmbeddedAsset infoPanelSvg;   // 770 x 531
extern const EmbeddedAsset largeKnobSvg;   // 144 x 144
extern const EmbeddedAsset knobSvg;        // 90 x 90
extern const EmbeddedAsset smallKnobSvg;   // 36 x 36
extern const EmbeddedAsset logoSvg;        // 23 x 19
extern const EmbeddedAsset logoHoverSvg;   // 23 x 19
extern const EmbeddedAsset infoFontData;   // TrueType, Nunito Bold
} // namespace EmbeddedAssets
