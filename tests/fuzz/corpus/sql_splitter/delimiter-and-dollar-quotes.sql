DELIMITER //
CREATE PROCEDURE p() BEGIN SELECT 1; END//
DELIMITER ;
SELECT $tag$ a;b $tag$; SELECT $$ x $$;
# c;
/*! SELECT 2; */ SELECT 'a\';b'; SELECT [x;y] FROM `t;u`;