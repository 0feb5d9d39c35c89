# Run by `cmake --install` after quenlar.desktop is in place: refreshes the desktop database of the applications
# folder, so that quenlar: links open the program. A staged install (DESTDIR, as packages build) leaves that to the
# package manager's triggers.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
find_program(update_desktop_database update-desktop-database)
if(update_desktop_database)
  execute_process(COMMAND "${update_desktop_database}" -q "${QUENLAR_APPLICATIONS_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(WARNING "Could not refresh the desktop database in ${QUENLAR_APPLICATIONS_DIR}")
  endif()
endif()
