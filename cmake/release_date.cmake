# SPDX-License-Identifier: MIT
# The release day, CHAZHAOLAN_RELEASE_DATE (YYYY-MM-DD), in the other forms the
# build needs: CHAZHAOLAN_RELEASE_EPOCH (seconds since 1970 at its midnight UTC,
# SOURCE_DATE_EPOCH for the man pages) and CHAZHAOLAN_RELEASE_DATE_RFC2822
# (the date line of Debian's changelog).
if(NOT CHAZHAOLAN_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "CHAZHAOLAN_RELEASE_DATE is not YYYY-MM-DD: ${CHAZHAOLAN_RELEASE_DATE}")
endif()
set(_year ${CMAKE_MATCH_1})
set(_day ${CMAKE_MATCH_3})
# Without their leading zero, which math() would read as octal.
string(REGEX REPLACE "^0" "" _month_number "${CMAKE_MATCH_2}")
string(REGEX REPLACE "^0" "" _day_number "${_day}")

# Days since 1970-01-01 of a day of the Gregorian calendar (H. Hinnant's
# days_from_civil), counting years from March so that leap days come last.
set(_y ${_year})
if(_month_number LESS_EQUAL 2)
  math(EXPR _y "${_y} - 1")
  math(EXPR _shifted_month "${_month_number} + 9")
else()
  math(EXPR _shifted_month "${_month_number} - 3")
endif()
math(EXPR _era "${_y} / 400")
math(EXPR _year_of_era "${_y} - ${_era} * 400")
math(EXPR _day_of_year "(153 * ${_shifted_month} + 2) / 5 + ${_day_number} - 1")
math(EXPR _day_of_era
  "${_year_of_era} * 365 + ${_year_of_era} / 4 - ${_year_of_era} / 100 + ${_day_of_year}")
math(EXPR _days "${_era} * 146097 + ${_day_of_era} - 719468")

math(EXPR CHAZHAOLAN_RELEASE_EPOCH "${_days} * 86400")
math(EXPR _weekday "(${_days} + 4) % 7") # 1970-01-01 was a Thursday
set(_weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(_month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _weekday_names ${_weekday} _weekday_name)
math(EXPR _month_index "${_month_number} - 1")
list(GET _month_names ${_month_index} _month_name)
set(CHAZHAOLAN_RELEASE_DATE_RFC2822
    "${_weekday_name}, ${_day} ${_month_name} ${_year} 00:00:00 +0000")
