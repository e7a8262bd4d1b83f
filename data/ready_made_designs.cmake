# SPDX-License-Identifier: MIT
# The ready-made designs, listed once: each file of data/designs with the name
# the 模板 menu shows, in the menu's order. The design core builds them in
# (core/CMakeLists.txt), and the window and the page list them from there;
# both programs' users get them installed as files.
set(CHAZHAOLAN_READY_MADE_DESIGNS
  "simple-red.json=简约红"
  "fresh-green.json=清新绿"
  "ocean-blue.json=海洋蓝"
  "elegant-black.json=典雅黑"
  "warm-orange.json=暖阳橙"
)

set(CHAZHAOLAN_READY_MADE_DESIGN_FILES "")
foreach(design IN LISTS CHAZHAOLAN_READY_MADE_DESIGNS)
  string(REGEX REPLACE "=.*" "" file "${design}")
  list(APPEND CHAZHAOLAN_READY_MADE_DESIGN_FILES ${CMAKE_CURRENT_LIST_DIR}/designs/${file})
endforeach()

install(FILES ${CHAZHAOLAN_READY_MADE_DESIGN_FILES}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/chazhaolan/designs)
