# cmake -DFILE=packed -DIMAGE=unpacked -P print-size.cmake:
# "NAME.COM: 6123 bytes (unpacked 8123)"
file(SIZE ${FILE} size)
file(SIZE ${IMAGE} unpacked)
get_filename_component(name ${FILE} NAME)
message("${name}: ${size} bytes (unpacked ${unpacked})")
