#!/bin/sh
# Checks the DllCharacteristics of a Windows image, as objdump reads them:
#   pe_flags.sh IMAGE +FLAG... -FLAG...
# +FLAG must be set (NX_COMPAT, DYNAMIC_BASE, HIGH_ENTROPY_VA), -FLAG not.
image="$1"
shift
flags="$(objdump -p "$image" | sed -n '/^DllCharacteristics/,/^[A-Za-z]/p')" || exit 1
[ -n "$flags" ] || { echo "no DllCharacteristics in $image"; exit 1; }
printf '%s\n' "$flags"
status=0
for want in "$@"; do
  name="${want#?}"
  if printf '%s\n' "$flags" | grep -qw "$name"; then
    case "$want" in -*) echo "$image: $name is set" && status=1 ;; esac
  else
    case "$want" in +*) echo "$image: $name is not set" && status=1 ;; esac
  fi
done
exit $status
