# The Windows programs as users get them, beside the programs in
# build/windows/: kullerfeld-windows-x64.zip (the programs and a README.txt,
# to run from any folder) and kullerfeld.msi (installed for one user, with a
# Start-menu shortcut and an entry in Programs and Features).
foreach(tool_package zip:zip wixl:wixl msibuild:msitools)
  string(REPLACE ":" ";" tool_package ${tool_package})
  list(GET tool_package 0 tool)
  list(GET tool_package 1 package)
  find_program(KULLERFELD_${tool} ${tool})
  if(NOT KULLERFELD_${tool})
    message(FATAL_ERROR "${tool} is missing (Debian: ${package}); scripts/setup-debian.sh installs it")
  endif()
endforeach()

# The window joins the package once its program is part of the build.
set(package_programs kullerfeld-replay)
if(TARGET kullerfeld)
  list(PREPEND package_programs kullerfeld)
endif()

# README.txt with Windows line ends, for Notepad and friends.
set(readme ${CMAKE_BINARY_DIR}/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${readme} @ONLY NEWLINE_STYLE CRLF)

# zip and wixl are given names relative to the build folder: zip stores
# them as they are (no folders in the archive), and wixl takes no absolute
# names for the files it packs.
set(packed_files README.txt)
foreach(program IN LISTS package_programs)
  list(APPEND packed_files $<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,${CMAKE_BINARY_DIR}>)
endforeach()

set(zip ${CMAKE_BINARY_DIR}/kullerfeld-windows-x64.zip)
add_custom_command(OUTPUT ${zip}
  # zip adds to an archive that exists: start from none.
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${KULLERFELD_zip} -X -q -9 ${zip} ${packed_files}
  DEPENDS ${package_programs} ${readme}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing kullerfeld-windows-x64.zip"
  VERBATIM)

set(wxs ${PROJECT_SOURCE_DIR}/packaging/windows/kullerfeld.wxs)
set(msi ${CMAKE_BINARY_DIR}/kullerfeld.msi)
set(wixl_defines -D Version=${PROJECT_VERSION}
                 -D ReplayExe=$<PATH:RELATIVE_PATH,$<TARGET_FILE:kullerfeld-replay>,${CMAKE_BINARY_DIR}>)
set(msi_depends kullerfeld-replay ${wxs})
if(TARGET kullerfeld)
  list(APPEND wixl_defines -D KullerfeldExe=$<PATH:RELATIVE_PATH,$<TARGET_FILE:kullerfeld>,${CMAKE_BINARY_DIR}>)
  list(APPEND msi_depends kullerfeld)
  # The window's own icon for its entry in Programs and Features.
  set(icon ${PROJECT_SOURCE_DIR}/data/icons/kullerfeld.ico)
  if(EXISTS ${icon})
    file(RELATIVE_PATH icon_name ${CMAKE_BINARY_DIR} ${icon})
    list(APPEND wixl_defines -D Icon=${icon_name})
    list(APPEND msi_depends ${icon})
  endif()
endif()
set(msi_fixes)
if(TARGET kullerfeld)
  # .replay's default goes to Kullerfeld only where no program has it, for
  # this user or the machine, or where it is Kullerfeld's already (an
  # upgrade, a repair). wixl takes no condition on a component, so it is
  # written into the package after.
  set(own_default "REPLAY_USER_DEFAULT = \"Kullerfeld.Recording\" OR (NOT REPLAY_USER_DEFAULT AND NOT REPLAY_MACHINE_DEFAULT)")
  list(APPEND msi_fixes COMMAND ${KULLERFELD_msibuild} ${msi}
    -q "UPDATE `Component` SET `Condition` = '${own_default}' WHERE `Component` = 'RecordingDefault'")
endif()
add_custom_command(OUTPUT ${msi}
  COMMAND ${KULLERFELD_wixl} -a x64 ${wixl_defines} -o ${msi} ${wxs}
  ${msi_fixes}
  DEPENDS ${msi_depends}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Building kullerfeld.msi"
  VERBATIM)

add_custom_target(kullerfeld-windows-package ALL DEPENDS ${zip} ${msi})
