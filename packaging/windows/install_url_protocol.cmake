# Run by `cmake --install`: writes the registry file for the quenlar: scheme with the installed program's path and
# imports it for the current user. The program itself never touches the registry.
set(exe "${CMAKE_INSTALL_PREFIX}/bin/quenlar.exe")
file(TO_NATIVE_PATH "${exe}" exe_native)
string(REPLACE "\\" "\\\\" QUENLAR_EXE_REG "${exe_native}")
set(reg_file "${CMAKE_INSTALL_PREFIX}/share/quenlar/quenlar-url-protocol.reg")
configure_file("${QUENLAR_PACKAGING_DIR}/windows/quenlar-url-protocol.reg.in" "${reg_file}" @ONLY)
execute_process(COMMAND reg import "${reg_file}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "Could not register the quenlar: scheme (reg import ${reg_file} failed)")
endif()
