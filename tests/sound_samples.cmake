# Sounds for the sound tests, made at build time under the build tree (never
# committed): tones and noise by sox, Ogg Vorbis by oggenc, IMA4 ".caf" by
# the project's own encoder (tools/ima4_encode.cpp). Tests find them under
# $ZV_BINARY_DIR/test_sounds.
find_program(ZV_SOX sox REQUIRED)
find_program(ZV_OGGENC oggenc REQUIRED)
set(ZV_TEST_SOUNDS ${CMAKE_BINARY_DIR}/test_sounds)
file(MAKE_DIRECTORY ${ZV_TEST_SOUNDS})
set(zv_test_sound_files)

# A wave file made by sox from a synth description (a list), then encoded.
# Repeatable (-R): the noise is the same in every build, so a figure read
# from a cut file (how much of it still plays) is the same too.
function(zv_test_wave name rate channels)
  add_custom_command(OUTPUT ${ZV_TEST_SOUNDS}/${name}.wav
    COMMAND ${ZV_SOX} -R -r ${rate} -n -r ${rate} -c ${channels} -b 16 ${ZV_TEST_SOUNDS}/${name}.wav synth ${ARGN}
    VERBATIM)
endfunction()

function(zv_test_ogg name rate channels)
  zv_test_wave(${name} ${rate} ${channels} ${ARGN})
  add_custom_command(OUTPUT ${ZV_TEST_SOUNDS}/${name}.ogg
    COMMAND ${ZV_OGGENC} -Q -o ${ZV_TEST_SOUNDS}/${name}.ogg ${ZV_TEST_SOUNDS}/${name}.wav
    DEPENDS ${ZV_TEST_SOUNDS}/${name}.wav VERBATIM)
  set(zv_test_sound_files ${zv_test_sound_files} ${ZV_TEST_SOUNDS}/${name}.ogg PARENT_SCOPE)
endfunction()

# Mono 22,050 Hz; FLAGS are the encoder's.
function(zv_test_caf name)
  cmake_parse_arguments(ARG "" "" "FLAGS;SYNTH" ${ARGN})
  zv_test_wave(${name} 22050 1 ${ARG_SYNTH})
  add_custom_command(OUTPUT ${ZV_TEST_SOUNDS}/${name}.caf
    COMMAND ima4_encode ${ARG_FLAGS} ${ZV_TEST_SOUNDS}/${name}.wav ${ZV_TEST_SOUNDS}/${name}.caf
    DEPENDS ${ZV_TEST_SOUNDS}/${name}.wav ima4_encode VERBATIM)
  set(zv_test_sound_files ${zv_test_sound_files} ${ZV_TEST_SOUNDS}/${name}.caf PARENT_SCOPE)
endfunction()

# Music streams (3 s and more), effects stay under 2 s.
zv_test_ogg(tone1000_3s 22050 1 3 sine 1000 vol 0.5)
zv_test_ogg(tone1500_1s 22050 1 1 sine 1500 vol 0.5)
zv_test_ogg(tone500_1500ms 22050 1 1.5 sine 500 vol 0.5)
zv_test_ogg(tone700_stereo_3s 44100 2 3 sine 700 vol 0.5)
# Noise fills the audio pages, so damage in the middle hits audio, not headers.
zv_test_ogg(noise_3s 22050 1 3 whitenoise vol 0.3)
zv_test_caf(tone440 SYNTH 1 sine 440 vol 0.5)
# Full-scale noise and a clipping square wave reach every step and clamp.
zv_test_caf(noise_1p SYNTH 64s whitenoise)
zv_test_caf(noise_7p SYNTH 448s whitenoise)
zv_test_caf(noise_odd FLAGS --no-pakt SYNTH 21329s whitenoise)
zv_test_caf(square_loud FLAGS --open-data --extra-chunk SYNTH 0.5 square 200 vol 1.2)
zv_test_caf(ramp_quiet SYNTH 0.3 sine 30 vol 0.01)

add_custom_target(test_sounds DEPENDS ${zv_test_sound_files})
