#!/usr/bin/env bash
# Unpacks Debian source packages: tools/windows/fetch-source.sh <work-dir> <dest-dir> <source-package>...
# The deb-src entries are derived from the machine's own Debian sources into a private APT
# configuration under <work-dir>, so /etc/apt stays untouched.
set -euo pipefail
work="$1"; dest="$2"; shift 2

mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$dest"
work="$(cd "$work" && pwd)"

# Every Debian archive the machine already uses, one deb-src line per suite and component.
entries="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
               'Identifier: Packages' 'Origin: Debian' | sort -u)"
if [ -z "$entries" ]; then
    echo "fetch-source: no Debian archive in the apt sources (run apt-get update first)" >&2
    exit 1
fi
sed 's/^/deb-src /' <<< "$entries" > "$work/sources.list"

cat > "$work/apt.conf" <<EOF
Dir::Etc::SourceList "$work/sources.list";
Dir::Etc::SourceParts "$work/parts";
Dir::State::Lists "$work/lists";
Dir::Cache "$work/cache";
APT::Sandbox::User "$(id -un)";
EOF
export APT_CONFIG="$work/apt.conf"

apt-get -q update
cd "$dest"
# Newest version first; a mirror may list a version whose files it does not have yet.
for package in "$@"; do
    fetched=0
    for version in $(apt-cache madison "$package" | awk -F'|' '$3 ~ /Sources/ { gsub(/ /, "", $2); print $2 }'); do
        if apt-get -q source "$package=$version"; then
            fetched=1
            break
        fi
    done
    if [ "$fetched" -eq 0 ]; then
        echo "fetch-source: could not fetch the source of $package" >&2
        exit 1
    fi
done
