# The physics source the race is built from, and where it is kept: sourced by
# the scripts that fetch or build it. One version for every machine, so that a
# lap driven anywhere proves everywhere.
bullet_version=3.24+dfsg-2
bullet_cache=${KR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kriechrennen}
bullet_source=$bullet_cache/bullet-$bullet_version
