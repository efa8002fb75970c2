/*
 * Returns the identifier constant as a string, keeping its header from callers.
 */
#include "editor/BuildIdentifier.h"

#include "editor/BuildIdentifierValue.h"

juce::String getBuildIdentifier()
{
    return VERLANO_BUILD_IDENTIFIER;
}
