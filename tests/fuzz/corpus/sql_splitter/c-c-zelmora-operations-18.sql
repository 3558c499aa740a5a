  -- nothing; here
^ /* nor; here */