# Builds the .deb with cpack, unpacks it with dpkg -x into a fresh folder, checks that the files
# a desktop expects are in it and that its dependencies are declared, and runs the unpacked
# program: the autopilot must win level 1 on the scenes that came with the package.
# -DBUILD=<build dir> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out ${WORK}/root ${WORK}/data)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${status}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/out)
file(GLOB debs ${WORK}/out/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK}/out, found: ${debs}")
endif()

run(dpkg-deb --field ${debs} Depends)
foreach(dep libsqlite3 libbullet fonts-dejavu-core)
  string(FIND "${out}" "${dep}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Depends lacks ${dep}: ${out}")
  endif()
endforeach()

run(dpkg -x ${debs} ${WORK}/root)
set(root ${WORK}/root/usr)
foreach(f bin/binrovia share/binrovia/scenes/build.json share/binrovia/scenes/gameplay.json
          share/applications/io.binrovia.Binrovia.desktop
          share/metainfo/io.binrovia.Binrovia.metainfo.xml
          share/icons/hicolor/256x256/apps/io.binrovia.Binrovia.png share/man/man6/binrovia.6)
  if(NOT EXISTS ${root}/${f})
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()

# From another folder and with no scenes folder named: the program finds its own.
set(env ${CMAKE_COMMAND} -E env --unset=BINROVIA_SCENES XDG_CONFIG_HOME=${WORK}/config)
execute_process(COMMAND ${env} ${root}/bin/binrovia --headless --data-dir ${WORK}/data --autoplay 1
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the unpacked binrovia did not win level 1 (${status}):\n${out}\n${err}")
endif()

# And those are the scenes it read: a broken build list in the package stops it, naming the file.
file(WRITE ${root}/share/binrovia/scenes/build.json "{ broken")
execute_process(COMMAND ${env} ${root}/bin/binrovia --headless --data-dir ${WORK}/data --frames 1
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "${root}/share/binrovia/scenes/build.json" at)
if(NOT status EQUAL 2 OR at EQUAL -1)
  message(FATAL_ERROR "a broken packaged build list should stop the program (status 2) naming "
                      "it; got ${status}:\n${err}")
endif()
