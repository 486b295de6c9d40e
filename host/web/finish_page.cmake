# The last step of a page's build, run in its folder (cmake -DPAGE=folder
# -DWORKER=sw.js template -P finish_page.cmake): the build's id, the service
# worker with the list of the folder's files and a version made from their
# contents, then a gzip copy beside each file that compresses well, for
# servers that offer them.

# Emscripten's packager stamps every build with a random id, which only its
# preload cache reads (the page has none): one made from the data instead
# keeps two builds of one page the same to the byte.
if(EXISTS ${PAGE}/index.js AND EXISTS ${PAGE}/index.data)
  file(SHA256 ${PAGE}/index.data data_sum)
  string(REGEX REPLACE "^(........)(....)(....)(....)(............).*" "\\1-\\2-\\3-\\4-\\5" id ${data_sum})
  file(READ ${PAGE}/index.js script)
  string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" script "${script}")
  file(WRITE ${PAGE}/index.js "${script}")
endif()
file(GLOB names RELATIVE ${PAGE} ${PAGE}/*)
list(FILTER names EXCLUDE REGEX "(^sw\\.js|\\.gz)$")
list(SORT names)
set(sums "")
set(files "'./'")
foreach(name ${names})
  file(SHA256 ${PAGE}/${name} sum)
  string(APPEND sums "${name} ${sum}\n")
  string(APPEND files ", '${name}'")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
configure_file(${WORKER} ${PAGE}/sw.js @ONLY)
file(GLOB packed ${PAGE}/*.gz)
if(packed)
  file(REMOVE ${packed})
endif()
foreach(name ${names} sw.js)
  if(name MATCHES "\\.(html|js|wasm|data|webmanifest)$")
    execute_process(COMMAND gzip -9 -n -k -f ${PAGE}/${name} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
