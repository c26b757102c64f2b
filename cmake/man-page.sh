#!/usr/bin/env bash
# man-page.sh PROGRAM INCLUDE OUTPUT.1.gz
# Writes the manual page of PROGRAM with help2man: the program's --help and
# --version, the sections of INCLUDE (help2man's include format), a COMMANDS
# section with the help of every command, and one section for each option
# group that several commands share (printed once, not once a command).
set -euo pipefail
program=$1 include=$2 output=$3
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commands are the first words of the lines under "Subcommands:".
mapfile -t commands < <("$program" --help | awk '/^Subcommands:/ { on = 1; next } on && /^$/ { on = 0 } on { print $1 }')
[ ${#commands[@]} -gt 0 ] || { echo "man-page.sh: $name lists no commands" >&2; exit 1; }

# CLI11's layout: a heading at column 0 ends with ":"; an entry starts with two
# blanks and has its description at column 30, or on the next line, indented
# 30, when the entry is longer. A group other than "Options" and "Positionals"
# goes to a file of its own (WORK/COMMAND.K), recorded in WORK/groups.
to_roff() {
  awk -v name="$name" -v command="$1" -v work="$work" '
    function esc(s) { gsub(/\\/, "\\e", s); if (s ~ /^[.\047]/) s = "\\&" s; return s }
    function title(heading) { return index(heading, " (") ? substr(heading, 1, index(heading, " (") - 1) : heading }
    function entry(label, text,   flag, rest) {
      flag = label; rest = ""
      if (index(label, " ")) { flag = substr(label, 1, index(label, " ") - 1); rest = substr(label, index(label, " ")) }
      flag = esc(flag); rest = esc(rest)
      gsub(/-/, "\\-", flag); gsub(/-/, "\\-", rest)
      return ".TP\n\\fB" flag "\\fR" rest "\n" esc(text) "\n"
    }
    { line[NR] = $0 }
    END {
      pad = sprintf("%30s", "")
      print ".SS \"" name " " command "\""
      print esc(line[1])
      print ".PP"
      print "\\fB" esc(substr(line[2], 8)) "\\fR"
      target = ""; groups = 0
      for (i = 3; i <= NR; i++) {
        l = line[i]
        if (l == "" || substr(l, 1, 30) == pad) continue
        if (l ~ /^[^ ].*:$/) {
          heading = substr(l, 1, length(l) - 1)
          if (heading == "Options" || heading == "Positionals") {
            target = ""
            pending = ".PP\n" esc(heading) ":\n"
          } else {
            target = work "/" command "." ++groups
            printf "%s\t%s\t%s\n", heading, command, target >> (work "/groups")
            print ".PP\nAnd the " esc(tolower(title(heading))) ": see \\fB" esc(toupper(title(heading))) "\\fR below."
          }
          continue
        }
        if (substr(line[i + 1], 1, 30) == pad) { label = substr(l, 3); text = substr(line[i + 1], 31) }
        else { label = substr(l, 3, 27); text = substr(l, 31); sub(/ +$/, "", label) }
        if (label ~ /^-h,--help/) continue
        if (target != "") { printf "%s", entry(label, text) > target; continue }
        # A heading shows only above an entry: the help flag alone makes none.
        printf "%s%s", pending, entry(label, text); pending = ""
      }
    }'
}

{
  cat "$include"
  echo "[COMMANDS]"
  for command in "${commands[@]}"; do
    "$program" "$command" --help | to_roff "$command"
  done
  # Each shared group once, under its heading, naming the commands that take it.
  if [ -f "$work/groups" ]; then
    while IFS=$'\t' read -r heading _ file; do
      title=${heading%% (*}
      users=$(awk -F'\t' -v h="$heading" '$1 == h { printf "%s\\fB%s\\fR", sep, $2; sep = ", " }' "$work/groups")
      echo "[${title^^}]"
      # "Dialog controls (set in this order ...)": the words in brackets open the section.
      if [ "$title" != "$heading" ]; then
        echo "${heading#"$title"}" | sed 's/^ (//; s/)$//; s/^./\u&/; s/$/./'
        echo ".PP"
      fi
      echo "Options of ${users}."
      cat "$file"
    done < <(awk -F'\t' '!seen[$1]++' "$work/groups")
  fi
} > "$work/include.h2m"

help2man --no-info --section=1 --manual="User Commands" \
  --include="$work/include.h2m" --output="$work/$name.1" "$program"
gzip -9n < "$work/$name.1" > "$output.tmp"
mv "$output.tmp" "$output"
