# ORVALE_SANITIZE applies ASan and UBSan to every target of the build. Every
# finding is fatal: a test or fuzz run never goes on after undefined
# behaviour, so it fails and (for a fuzz target) leaves its input behind.
if(ORVALE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# ORVALE_FUZZ instruments everything for libFuzzer; the fuzz targets link the
# fuzzer's own main.
if(ORVALE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
