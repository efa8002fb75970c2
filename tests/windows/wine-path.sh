# Sourced by the Wine checks: the Windows form of a Linux path, on the drive Z: that Wine maps
# to the Linux root.
windows_path() {
    printf 'Z:%s' "$(tr / '\\' <<< "$1")"
}
