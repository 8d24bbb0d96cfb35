# cmake -DFILE=path -P print-size.cmake: "NAME.COM: 8123 bytes"
file(SIZE ${FILE} size)
get_filename_component(name ${FILE} NAME)
message("${name}: ${size} bytes")
