# A test that fails with MESSAGE: what is missing for the real tests to run.
message(FATAL_ERROR "${MESSAGE}")
