# The AppStream releases made from a Debian changelog (packaging/releases.cmake): a changelog of
# two entries whose text holds what XML and CMake's lists treat specially, and the exact XML it
# must give. Run as: cmake -DRELEASES=packaging/releases.cmake -DWORK=FOLDER -P releases_test.cmake

include("${RELEASES}")
set(changelog "${WORK}/changelog")
file(WRITE "${changelog}" "bspline (1.1.0) unstable; urgency=medium

  * Points; one [bracketed] & <marked> item, a [ alone,
    wrapped onto a second line.
  * Second item.

 -- Dev <dev@example.org>  Mon, 4 Jan 2027 09:30:00 +0000

bspline (1.0.0) unstable; urgency=medium

  * First.

 -- Dev <dev@example.org>  Sat, 12 Dec 2026 12:00:00 +0000
")
bspline_releases("${changelog}" xml)
set(expected "    <release version=\"1.1.0\" date=\"2027-01-04\">
      <description>
        <ul>
          <li>Points; one [bracketed] &amp; &lt;marked&gt; item, a [ alone, wrapped onto a second line.</li>
          <li>Second item.</li>
        </ul>
      </description>
    </release>
    <release version=\"1.0.0\" date=\"2026-12-12\">
      <description>
        <ul>
          <li>First.</li>
        </ul>
      </description>
    </release>")
if(NOT xml STREQUAL expected)
  message(FATAL_ERROR "releases of ${changelog}:\n${xml}\nexpected:\n${expected}")
endif()
message(STATUS "two releases, as expected")
