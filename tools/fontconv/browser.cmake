# The converter for the browser page (WASM_BUILD): the conversion steps under
# browser_converter.cpp's front end, as an ES module (converter.mjs) and its
# converter.wasm, which web/converter.js loads in the page and the tests
# load under Node. No filesystem: the bytes come and go through memory.
include(${CMAKE_CURRENT_LIST_DIR}/conversion.cmake)
add_executable(converter ${CMAKE_CURRENT_LIST_DIR}/browser_converter.cpp)
set_target_properties(converter PROPERTIES SUFFIX ".mjs")
target_link_libraries(converter PRIVATE conversion)
set(exported _malloc _free _ConvertFont _ResultBytes _ResultSize _ResultNote _ResultError _ResultCodePage _PageTables _FormatOfName)
list(JOIN exported "," exported)
target_link_options(converter PRIVATE
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=CreateConverter
    -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=${exported} -sEXPORTED_RUNTIME_METHODS=UTF8ToString)
