# The libFuzzer options that CI and the campaign give a target, so that both
# fuzz it alike. Sourced; set_fuzzing_options TARGET fills the array
# fuzzing_options (a caller may declare it local first).

set_fuzzing_options() {
    fuzzing_options=(-timeout=30 -print_final_stats=1)
    # The words of the HRM format help every target that reads HRM text.
    [ "$1" = smoothing ] || fuzzing_options+=(-dict=fuzz/hrm.dict)
    # Inputs that run fast get more of the fuzzer's attention: more
    # executions, and more coverage in the same time, than the default.
    fuzzing_options+=(-entropic_scale_per_exec_time=1)
}
