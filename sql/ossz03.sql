-- Szerviz, current year: the vehicle's jarmu_muvelet_datum costs within the period of the run.
-- NOT INDEXED: one pass over the table reads each page once, where the jarmu index
-- would fetch the rows one by one all over the file.
SELECT 1 AS tipus, jarmu.jarmu AS jarmu, 2 AS blokk, 'Szerviz' AS cim,
       COALESCE(k.ar, 0) AS ar
FROM jarmu
LEFT JOIN (SELECT jarmu, SUM(ar) AS ar
           FROM jarmu_muvelet_datum NOT INDEXED
           WHERE datum BETWEEN :d1 AND :d2
           GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;
