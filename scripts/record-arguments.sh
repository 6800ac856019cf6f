# Sourced by run.sh: record_arguments ARG... fills the array "args" with the arguments, records
# made absolute against the current folder.
# A record named relative to where the script was started is made absolute before the script
# changes to the repository folder, so the program opens and saves that very file. An argument
# counts as a record when it names a file here or ends in ".dg4" or ".dg2"; options and their
# values (-style Fusion) stay as they are. After "--" every argument is a record.
record_arguments() {
  args=()
  local arg
  local after_dashes=false
  for arg in "$@"; do
    if ! $after_dashes && [[ $arg == -- ]]; then
      after_dashes=true
    elif [[ -n $arg && $arg != /* ]] &&
         { $after_dashes || { [[ $arg != -* ]] && { [[ -e $arg ]] || [[ ${arg,,} == *.dg[24] ]]; }; }; }; then
      arg="$PWD/$arg"
    fi
    args+=("$arg")
  done
}
