# missing-packages.sh, sourced: install_missing_packages <package...> installs with apt-get the
# Debian packages that are not installed yet, and skips the package manager when all are. A
# package of the i386 architecture ("wine32:i386") adds that architecture first.
install_missing_packages() {
  local sudo="" package missing=()
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
