-- Language settings of the session, and no JIT compilation for it. The
-- report statement costs enough (a correlated lookup per lot) to pass the
-- JIT thresholds, and compiling it took about 3.8 s of a 5.7 s year report
-- on the demo plant, far more than the statement saves by it.
SELECT zovek.set_nls_parameters(), set_config('jit', 'off', false)
