# One interface target carries the language level, the warnings and Qt's safety defines
# for every target of the project.
add_library(hc_config INTERFACE)
target_compile_features(hc_config INTERFACE cxx_std_20)
target_compile_options(hc_config INTERFACE
    -Wall -Wextra -Wshadow -Wold-style-cast -Woverloaded-virtual
    $<$<CONFIG:Debug>:-Werror>)
target_compile_definitions(hc_config INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_STRICT_ITERATORS
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER)
