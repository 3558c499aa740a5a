# nor; here
SELECT 2