# vantaro_unity(<target>): the target's sources compile eight at a time as
# one. A source's own code is small beside the headers and the precompiled
# header every compile loads, so a compile of eight takes a fraction of what
# eight alone take (for vantaro_shared 187 s of processor time against 520 s).
#
# Eight sources in one compile share one anonymous namespace: a helper of one
# of them would be seen by every later one, and a call there could bind to it
# in silence (Describe(2) taken by another source's Describe(int) over the
# caller's own Describe(double)). So a source's own helpers live in the
# namespace OWN inside its anonymous namespace,
#
#   namespace { namespace OWN { ... } }
#
# and are called from outside it as OWN::Describe(2). In a unity compile
# CMake defines OWN afresh before each source it includes, as a name made of
# that source's path (UNITY_BUILD_UNIQUE_ID), so OWN:: reaches the helpers of
# the source it is written in and no other; a using-directive for OWN would
# stay in force for the sources after it and is never written. Compiled alone
# (the control classes, the fuzzers, a target without unity) a source sees
# the definition below, and so does moc: a Q_OBJECT class whose moc code the
# source includes is therefore no helper in OWN but a class of a named
# namespace. What the namespace cannot hold is closed otherwise: a function
# with external linkage that no header declares does not compile, and
# tools/check-own-namespaces.py refuses an anonymous namespace that holds
# anything but OWN, a static, inline or template function at namespace scope
# outside it, and, in a source compiled in a batch, whatever stays in force
# for the sources after it: a using-directive, using-declaration or alias
# outside OWN (a later source's Describe(2) would bind through it to another
# source's Describe(int)), a macro not undefined, a pragma not popped; and in
# a header of the tree such a source includes, a using-directive or
# using-declaration at namespace scope, which reaches the later sources as
# one in the source would.
add_compile_definitions(OWN=vantaro_own)
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Werror=missing-declarations>
                    $<$<CXX_COMPILER_ID:Clang>:-Werror=missing-prototypes>)

function(vantaro_unity target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8 UNITY_BUILD_UNIQUE_ID OWN)
  set_property(GLOBAL APPEND PROPERTY VANTARO_UNITY_TARGETS ${target})
  if(TARGET vantaro_own_namespaces_check)
    add_dependencies(${target} vantaro_own_namespaces_check)
  endif()
endfunction()

# vantaro_write_batched_sources(<file>): writes the sources that compile in
# batches, one a line, for the check (once every target is defined): a
# source that compiles alone has no next source to reach.
function(vantaro_write_batched_sources file)
  get_property(targets GLOBAL PROPERTY VANTARO_UNITY_TARGETS)
  set(batched)
  foreach(target IN LISTS targets)
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(source MATCHES "\\.cpp$" AND NOT alone)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE path)
        list(APPEND batched ${path})
      endif()
    endforeach()
  endforeach()
  list(JOIN batched "\n" text)
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}\n")
endfunction()
