# ORVALE_SANITIZE applies ASan and UBSan to every target of the build.
if(ORVALE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ORVALE_FUZZ instruments everything for libFuzzer; the fuzz targets link the
# fuzzer's own main.
if(ORVALE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
