#!/bin/sh
# Every writable program-wide variable of the program code must sit in the
# program_state section, so that each run on the simulated PC starts from
# zero. Lists the ones in .bss or .data (or common) of the given static
# libraries and object files, and fails if there are any. Arguments may be
# lists separated by ';' (object libraries).
status=0
IFS=';'
for file in $*; do
    unset IFS
    offenders=$(objdump -t -C "$file" | awk '
        /^In archive/ { next }
        /file format/ { object = $1; sub(/:$/, "", object); next }
        length($0) > 26 && substr($0, 18, 7) ~ /O/ {
            rest = substr($0, 26)
            split(rest, parts, "\t")
            section = parts[1]
            if ((section ~ /^\.(bss|data|sbss|sdata|tbss|tdata)/ && section !~ /^\.data\.rel\.ro/) || section == "*COM*") {
                name = parts[2]
                sub(/^[0-9a-f]+ +/, "", name)
                printf "  %s: %s (%s)\n", object, name, section
            }
        }')
    if [ -n "$offenders" ]; then
        echo "$(basename "$file"): writable globals outside program_state (declare them PROGRAM_STATE):"
        echo "$offenders"
        status=1
    fi
    IFS=';'
done
exit $status
